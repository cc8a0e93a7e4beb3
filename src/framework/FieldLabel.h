#pragma once

class QLabel;
class QWidget;

namespace FieldLabel {
// The label names the field, also where the field sits in a row of its own
// with a button beside it: Qt finds a label's field for screen readers only
// among the label's siblings, so the field takes the label's text as its
// accessible name too.
void Attach(QLabel *label, QWidget *field);
} // namespace FieldLabel
