#pragma once

#include "Framework/GameApplication.h"

namespace test {

// The framework with the game's design space (1024 x 768, widest 1366) and folders of the tests' own.
class DesignedGame : public framework::GameApplication {
protected:
    DesignedGame(const char16_t* product, const char16_t* caption, bool windowed) {
        mDesignWidth = 1024;
        mDesignHeight = 768;
        mMaxDesignWidth = 1366;
        mCompany = u"QvTest";
        mProduct = product;
        mCaption = caption;
        mWindowed = windowed;
    }
};

}  // namespace test
