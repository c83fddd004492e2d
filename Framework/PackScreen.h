#pragma once

#include "Core/Base/WideString.h"
#include "Core/Gui/BaseBoard.h"

namespace gui {

// The root frame of the pack tool: becoming the root builds the pack of every mount from its loose files.
class PackScreen : public widget::BaseBoard {
public:
    // The word after "--pack"; kept for the command line's sake, the mounts say what is built.
    explicit PackScreen(base::WString argument);

    QVResultEnum Init() override;

    const base::WString& GetArgument() const { return mArgument; }

private:
    base::WString mArgument;
};

}  // namespace gui
