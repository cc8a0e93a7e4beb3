/*
 * Keeps one program-wide IProjectUI pointer without owning it; get() returns null until install()
 * has set one.
 */
#include "project/IProjectUI.h"

namespace ProjectUI {
namespace {
IProjectUI *g_ui = nullptr;
}

IProjectUI *get()
{
    return g_ui;
}

void install(IProjectUI *ui)
{
    g_ui = ui;
}
} // namespace ProjectUI
