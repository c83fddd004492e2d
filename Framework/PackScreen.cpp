/*
 * Runs the whole pack build inside Init and returns its result; the argument does not affect it.
 */
#include "Framework/PackScreen.h"

#include "Core/File/FileManager.h"
#include "Core/File/PackBuilder.h"

#include <utility>

namespace gui {

PackScreen::PackScreen(base::WString argument) : mArgument(std::move(argument)) {}

QVResultEnum PackScreen::Init() {
    return file::BuildAllPacks(*file::FileManager::GetInstance());
}

}  // namespace gui
