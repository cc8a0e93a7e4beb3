#pragma once

#include <QString>

// A text of the model data in both interface languages.
struct LocalText
{
    QString en;
    QString ko;

    // The Korean text for a Korean interface, English otherwise and when the
    // Korean text is missing.
    QString text(bool korean) const;
};
