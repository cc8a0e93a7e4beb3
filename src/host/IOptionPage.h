#pragma once

#include "host/Contract.h"

#include <functional>

class QWidget;

// One page of the options sheet, the program's or a plug-in's. The page's
// widget belongs to the sheet (its parent) and the page lives as long as its
// widget (it is the widget, or the widget owns it); the widget's window title
// names the page in the sheet's page list.
class TORVANE_CONTRACT IOptionPage
{
public:
    virtual ~IOptionPage() = default;
    virtual QWidget *GetWidget() = 0;
    // The sheet was closed with OK and this page had been shown: take the
    // page's values into the options. false refuses them: the page has said
    // why, and the sheet stays open on it.
    virtual bool OnApply() = 0;
};

// Makes an option page whose widget has the given parent.
using OptionPageFactory = std::function<IOptionPage *(QWidget *parent)>;
