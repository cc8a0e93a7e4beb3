#pragma once

class QWidget;

// The About box: the program's name and version.
namespace AboutBox {
void show(QWidget *parent);
} // namespace AboutBox
