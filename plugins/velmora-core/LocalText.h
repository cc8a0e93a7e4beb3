#pragma once

#include <QString>

// A text of the model data in both interface languages.
struct LocalText
{
    QString en;
    QString ko;

    // The text in the language the interface runs in; English when the
    // Korean text is missing.
    QString text() const;
};

// True when the interface runs in Korean ("App.Language", any letter case).
bool IsKoreanInterface();
