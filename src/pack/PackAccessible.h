#pragma once

// Accessible interfaces for the pack's own widgets, which Qt would show as
// unnamed frames and labels: a ribbon panel is a group named by its caption,
// the line between panels a separator, and a status pane reads as its
// caption and text ("Connection: Offline"), a button when a click on it
// issues a command; a document area shows the strip of its documents' tabs
// too. Installed once, by the first widget that needs it.
namespace PackAccessible {
void install();
} // namespace PackAccessible
