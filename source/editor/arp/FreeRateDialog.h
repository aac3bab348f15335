#pragma once

class EditorServices;

// Opens the "Free Rate" dialog: a knob and a field for `arpfreehz`. OK sets
// the rate to Free at that speed; while the rate already is Free the knob
// changes the speed at once and Cancel puts the speed back. Message thread.
void openFreeRateDialog (EditorServices& services);
