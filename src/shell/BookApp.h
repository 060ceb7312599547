// The book as the program starts it: the entry object started with the resource load and the main
// menu. The program's entry point and the end-to-end tests both
// start the app through here, so the tests run exactly what ships.
#pragma once
#include <memory>

#include "platform/Stage.h"
#include "shell/clsMain.h"

namespace BookApp {

/// The services the shipped app runs with: the resource load and the main menu.
clsMain::Services services();
/// Starts the app on `stage` (the page classes are book/BookClasses.cpp's).
std::shared_ptr<clsMain> start(pb::Stage& stage);

}  // namespace BookApp
