/*
 * Keeps a list of buttons built from the layout and passes each event to them in list order.
 * Drawing, updating and mouse moves run the base window first, whereas presses, releases and
 * clicks go to these buttons alone. A derived screen acts on the button name that onClick returns.
 */
#include "ui/HUDOwnButtonWindow.h"

#include "Core/File/ImageContainer.h"
#include "td/LocalStrings.h"
#include "td/SoundTags.h"

#include <vector>

HUDOwnButtonWindow::~HUDOwnButtonWindow() {
    layout.reset();
    deleteOwnedObjects(ownButtons);
}

void HUDOwnButtonWindow::draw(render::Graphics& graphics) {
    HUDWindow::draw(graphics);
    for (const auto& button : ownButtons) {
        button->draw(graphics);
    }
}

void HUDOwnButtonWindow::update(float dt) {
    HUDWindow::update(dt);
    for (const auto& button : ownButtons) {
        button->update(dt);
    }
}

void HUDOwnButtonWindow::onMouseMove(int x, int y) {
    HUDWindow::onMouseMove(x, y);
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

// The first hit in list order answers, so of two overlapping buttons the earlier one wins.
base::WString HUDOwnButtonWindow::onClick(int x, int y) {
    for (const auto& button : ownButtons) {
        if (button->hitTest(x, y)) {
            vx::SoundTags::instance()->play(u"simple");
            return button->name;
        }
    }
    return {};
}

void HUDOwnButtonWindow::buildOwnLayout(const base::WString& path, const LayoutRules& rules) {
    if (!openLayout(path)) {
        return;
    }
    readImages();
    // The pictures are read first, so that the rules have something to hide.
    for (const base::WString& hidden : rules.hiddenLayers) {
        setLayerVisible(hidden, false);
    }
    std::vector<base::WString> folders;
    layout->ListDirectories(u"button", folders, true);
    for (const base::WString& folder : folders) {
        auto button = std::make_unique<HUDButtonOver>(*layout, folder);
        // The folder name also serves as the text key of the label.
        button->label = LocalStrings::instance()->get(folder);
        // The rule is optional, and calling an empty std::function would throw.
        if (rules.labelFont) {
            button->labelFont = rules.labelFont(folder);
        }
        ownButtons.push_back(std::move(button));
    }
    readTextRects();
    sortImages();
}
