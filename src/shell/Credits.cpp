// The credits screen's clip, drawn in code: a close button in the panel's upper right corner.
#include "shell/Credits.h"

#include "shell/Help.h"

Credits::Credits() {
    setName("Credits");
    // The panel spans design x 20 to 1004 from y 40.
    addChild(Help::button("close_btn", "Close", 860, 56, 128, 52));
}
