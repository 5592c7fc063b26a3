#pragma once

class QCheckBox;

// Unticks an element's box from the event loop, once the handler that is running (and the dialog
// it may have opened) has returned: the box's own handler then runs its unticked branch, which
// clears what the element wrote into the form.
void deseleziona_dopo(QCheckBox *box);
