#pragma once

class QDialog;
class QDialogButtonBox;

namespace DialogButtons {
// OK (the default button) and Cancel in the interface language, under the
// control IDs 1 and 2 as object names, wired to the dialog's accept and
// reject. The box belongs to the dialog.
QDialogButtonBox *MakeOkCancel(QDialog *dialog);
} // namespace DialogButtons
