// Texts of the live display's value labels without relayouts. A label whose
// text changes asks its window for a new layout every time; the display
// changes several labels per engine cycle, so each label's size is fixed
// at the first change and grows only when a text no longer fits.
#pragma once

class QLabel;
class QString;

void SetValueText(QLabel& label, const QString& text);
