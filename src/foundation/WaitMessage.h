#pragma once
// The wait window and the progress channel of long operations.
//
// ShowWaitMsg shows or takes away the one wait window. Long work in the
// service libraries (export, import, print loops) does not touch windows: it
// reports its steps through reportProgress, and whatever the program has
// connected to the channel shows them. With nothing connected a step updates
// the wait window's text when the window is up and lets pending window events
// run, so the window keeps painting.

#include <QString>
#include <functional>

namespace pd {

// A non-empty text shows the wait window with it (and the hourglass); the empty
// text takes it away. Never reports a failure.
void ShowWaitMsg(const QString& text);

// One step of a long operation: a text for the user (may be empty: only "still
// working"). Never throws.
void reportProgress(const QString& text = QString());

// Replaces the receiver of reportProgress; an empty function restores the
// default (the wait window). Returns the receiver it replaced.
using ProgressSink = std::function<void(const QString& text)>;
ProgressSink setProgressSink(ProgressSink sink);

}  // namespace pd
