#pragma once

#include "host/Contract.h"

// A document window that follows the zoom (message 1232): the status bar
// shows the zoom of the active one.
class TORVANE_CONTRACT IZoomView
{
public:
    virtual ~IZoomView() = default;
    // In percent; 100 is the natural size.
    virtual int GetZoom() const = 0;
};
