#include "ui/HUDOwnButtonWindow.h"

#include "Core/File/ImageContainer.h"
#include "td/GameWindow.h"
#include "td/LocalStrings.h"
#include "td/SoundTags.h"
#include "td/hud/BoardFonts.h"

#include <algorithm>

namespace {

// The one big button of the menus writes its label in the title font.
resource::ResourcePtr labelFontFor(const base::WString& folder) {
    return board_fonts::get(folder == u"b2_play" ? board_fonts::kMain80 : board_fonts::kMain42_3);
}

}  // namespace

HUDOwnButtonWindow::HUDOwnButtonWindow() : HUDWindow(board_fonts::windowFonts()) {}

HUDOwnButtonWindow::~HUDOwnButtonWindow() {
    deleteOwnedObjects(ownButtons);
}

void HUDOwnButtonWindow::loadOwnLayout(const base::WString& path) {
    loadLayout(path);
    buttons.clear();
    if (layout == nullptr) {
        return;
    }
    std::vector<base::WString> folders;
    layout->ListDirectories(u"button", folders, true);
    for (const base::WString& folder : folders) {
        auto button = std::make_unique<HUDButtonOver>(*layout, folder);
        button->label = LocalStrings::instance()->get(folder);
        button->labelFont = labelFontFor(folder);
        ownButtons.push_back(std::move(button));
    }
}

void HUDOwnButtonWindow::draw(render::Graphics& graphics) {
    HUDWindow::draw(graphics);
    for (const auto& button : ownButtons) {
        button->draw(graphics);
    }
}

void HUDOwnButtonWindow::update(float dt) {
    HUDWindow::update(dt);
    if (const GameWindow* board = GameWindow::current()) {
        cursor = {static_cast<float>(board->getCursorX()), static_cast<float>(board->getCursorY())};
    }
    for (const auto& button : ownButtons) {
        button->update(dt);
    }
}

void HUDOwnButtonWindow::onMouseMove(int x, int y) {
    for (const auto& button : ownButtons) {
        button->onMouseMove(x, y);
    }
}

void HUDOwnButtonWindow::onMouseUp(int x, int y) {
    for (const auto& button : ownButtons) {
        button->onMouseUp(x, y);
    }
}

void HUDOwnButtonWindow::onMouseDown(int x, int y) {
    for (const auto& button : ownButtons) {
        button->onMouseDown(x, y);
    }
}

base::WString HUDOwnButtonWindow::onClick(int x, int y) {
    for (const auto& button : ownButtons) {
        if (button->hitTest(x, y)) {
            vx::SoundTags::instance()->play(u"simple");
            return button->name;
        }
    }
    return {};
}

HUDButtonOver* HUDOwnButtonWindow::findOwnButton(const base::WString& name) const {
    const auto found = std::find_if(ownButtons.begin(), ownButtons.end(),
                                    [&](const auto& button) { return button->name == name; });
    return found != ownButtons.end() ? found->get() : nullptr;
}
