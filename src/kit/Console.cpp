// The on-screen log window and its toggle button.
#include "kit/Console.h"

#include "core/EntryObject.h"
#include "core/MemoryTracker.h"
#include "platform/Log.h"
#include "platform/Stage.h"

// Keeps one static log window and one toggle button as children of the main clip, which is held
// only weakly, so the console never keeps it alive. Setup creates both and must run before the
// window can show anything; until then write sends messages to the trace output alone. A click on
// the button goes through toggleConsole, and the corner setting is turned into coordinates by
// placeButton, both during Setup and on later changes.
std::weak_ptr<pb::DisplayObjectContainer> Console::_mainClip;
int32_t Console::_appWidth = 1024;
int32_t Console::_appHeight = 768;
uint32_t Console::_consoleButtonLocation = Console::LOC_LOWER_LEFT;
std::shared_ptr<pb::TextField> Console::_console;
std::shared_ptr<pb::TextField> Console::_consoleButton;

void Console::Setup(const std::shared_ptr<pb::DisplayObjectContainer>& mainClip) {
    _mainClip = mainClip;

    _console = pb::TextField::create();
    _console->setName("Console");
    _console->setVisible(false);
    _console->setBackground(true);
    _console->setBackgroundColor(0xFFFFFF);
    _console->setBorder(true);
    _console->setBorderColor(0x000000);
    _console->setMultiline(true);
    _console->setWordWrap(true);
    _console->setSelectable(true);
    _console->setType(pb::TextField::Type::Dynamic);
    _console->setWidth(EntryObject::localWidth * 0.9);
    _console->setHeight(EntryObject::localHeight * 0.9);
    // Centres the window in the visible area and then subtracts the offset, because the position
    // is relative to the main clip and not to that area. The width and height must already be set,
    // since both formulas read them back.
    _console->setX(EntryObject::localWidth / 2.0 - _console->width() / 2 - EntryObject::offsetX);
    _console->setY(EntryObject::localHeight / 2.0 - _console->height() / 2 - EntryObject::offsetY);
    // The runtime's text field has one format for its whole text, so the first line cannot be
    // larger than the ones appended later; every line takes the default format.
    _console->setText("Console Added\n");
    mainClip->addChild(_console);

    _consoleButton = pb::TextField::create();
    _consoleButton->setName("ConsoleButton");
    pb::TextFormat f;
    f.size = 24;
    f.leftMargin = f.rightMargin = 2;
    _consoleButton->setDefaultTextFormat(f);
    _consoleButton->setText("Console");
    _consoleButton->setBackground(true);
    _consoleButton->setBackgroundColor(0xFFFFFF);
    _consoleButton->setBorder(true);
    _consoleButton->setSelectable(false);
    // The format and the text have to be in place before measuring, and the size has to be set
    // before placeButton, which subtracts it for the right and lower corners.
    auto m = _consoleButton->getLineMetrics(0);
    _consoleButton->setWidth(m.width + 4);
    _consoleButton->setHeight(m.height);
    _consoleButton->addEventListener(pb::MouseEvent::CLICK, [](pb::Event&) { toggleConsole(); },
                                     pb::listenerKey(&_consoleButton));
    placeButton();
    mainClip->addChild(_consoleButton);

    MemoryTracker::debugTextField(_console);
    MemoryTracker::stage(mainClip->stage());
}

// Does nothing without a button, so a corner chosen before Setup is only stored and takes effect
// when Setup calls this. A code that matches none of the tests counts as right and lower. In the
// default lower left corner a button 30 high lands at x = 5, y = 768 - 30 - 5 = 733.
void Console::placeButton() {
    if (!_consoleButton) return;
    const bool left = _consoleButtonLocation == LOC_UPPER_LEFT || _consoleButtonLocation == LOC_LOWER_LEFT;
    const bool upper = _consoleButtonLocation == LOC_UPPER_LEFT || _consoleButtonLocation == LOC_UPPER_RIGHT;
    _consoleButton->setX(left ? CONSOLE_MARGIN : _appWidth - _consoleButton->width() - CONSOLE_MARGIN);
    _consoleButton->setY(upper ? CONSOLE_MARGIN : _appHeight - _consoleButton->height() - CONSOLE_MARGIN);
}

void Console::write(const std::string& message) {
    if (_console) _console->setText(_console->text() + message + "\n");
    pb::trace(message);
}

void Console::toggleButton() {
    if (_consoleButton) _consoleButton->setVisible(!_consoleButton->visible());
}

void Console::toggleConsole() {
    if (_console) _console->setVisible(!_console->visible());
}

void Console::bringToTop() {
    auto main = _mainClip.lock();
    if (!main) return;
    // The button moves first and the window second, so the window ends up above the button. The
    // parent test skips a field that is no longer a child of this clip, as an index can be set
    // only for an existing child.
    for (const auto& field : {_consoleButton, _console})
        if (field && field->parent() == main.get()) main->setChildIndex(field, main->numChildren() - 1);
}

void Console::consoleButtonLocation(uint32_t location) {
    _consoleButtonLocation = location;
    placeButton();
}

void Console::Reset() {
    // Detach before dropping the pointers: the clip would otherwise still hold and show the
    // fields.
    for (const auto& field : {_consoleButton, _console})
        if (field) field->removeFromParent();
    _console.reset();
    _consoleButton.reset();
    _mainClip.reset();
    _consoleButtonLocation = LOC_LOWER_LEFT;
}
