/*
 * Chooses at each call, so one object serves both languages.
 */
#include "model/LocalText.h"

QString LocalText::text(bool korean) const
{
    return korean && !ko.isEmpty() ? ko : en;
}
