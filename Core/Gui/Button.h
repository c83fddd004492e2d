#pragma once

#include "Core/Base/Delegate.h"
#include "Core/Base/SharedPtr.h"
#include "Core/Gui/Widget.h"

namespace widget {

class Button;
class ButtonListener;
class ButtonMediator;

using ButtonDelegate = base::Delegate1<Button*, QVResultEnum>;
using ButtonDelegatePtr = base::SharedPtr<ButtonDelegate>;

// Looks of a button, kept by its mediator.
enum : int {
    BUTTON_NORMAL = 0,
    BUTTON_HOVERED = 1,
    BUTTON_PRESSED = 2,
};

// A widget that clicks: a press on it followed by a release over it. Its mediator decides what it looks like.
class Button : public Widget {
public:
    Button();
    // Deletes the mediator when it owns it.
    ~Button() override;

    const WidgetTypeId& GetTypeId() const override { return TypeId(); }
    static WidgetTypeId& TypeId();

    // The click delegate, then the listener; the first failure is returned.
    virtual QVResultEnum Click();

    void SetMediator(ButtonMediator* mediator, bool owned);
    ButtonMediator* GetMediator() const { return mMediator; }
    void SetButtonListener(ButtonListener* listener) { mButtonListener = listener; }
    ButtonListener* GetButtonListener() const { return mButtonListener; }
    void SetClickDelegate(ButtonDelegatePtr click) { mClick = std::move(click); }
    int GetVisualState() const { return mVisualState; }

private:
    friend class ButtonMediator;

    ButtonMediator* mMediator = nullptr;
    bool mOwnsMediator = false;
    ButtonListener* mButtonListener = nullptr;
    ButtonDelegatePtr mClick;
    int mVisualState = BUTTON_NORMAL;
};

}  // namespace widget
