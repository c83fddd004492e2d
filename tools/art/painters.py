"""The painters by kind, as the descriptions name them."""

from effects import paint_effect, paint_flame_shot, paint_shadows, paint_spell, paint_spots
from ingame import paint_level_result, paint_pause_menu
from icons import paint_bullet, paint_icon, paint_icons, paint_spell_icon
from towers import paint_rotating_tower, paint_static_tower
from units import paint_unit
from canvas import trim
from hud import paint_hud
from level_select import paint_level_select
from levels import paint_level
from menus import paint_main_menu, paint_splash_logo
from screens import paint_loading, paint_sides
from episodes import paint_episode_select
from modals import paint_modal_box, paint_profiles

GROUPS = {"unit": paint_unit, "rotating_tower": paint_rotating_tower, "tower": paint_static_tower,
          "flame_shot": paint_flame_shot, "spell": paint_spell, "effect": paint_effect, "shadows": paint_shadows,
          "spots": paint_spots, "icons": paint_icons}
PICTURES = {"bullet": paint_bullet, "spell_icon": paint_spell_icon, "icon": paint_icon, "loading": paint_loading,
            "splash_logo": paint_splash_logo}
DOCUMENTS = {"hud": paint_hud, "level": paint_level, "sides": paint_sides, "episode_select": paint_episode_select,
             "modal_box": paint_modal_box, "profiles": paint_profiles, "main_menu": paint_main_menu,
             "level_select": paint_level_select, "pause_menu": paint_pause_menu, "level_result": paint_level_result}


def paint_group(spec):
    return [(list_name, trim(frames)) for list_name, frames in GROUPS[spec["kind"]](spec)]


def paint_picture(spec):
    return PICTURES[spec["kind"]](spec)


def paint_document(spec):
    """The layers of a whole layout, (name, image, x, y, file format) in listing order."""
    return [layer if len(layer) == 5 else layer + ("png",) for layer in DOCUMENTS[spec["kind"]](spec)]
