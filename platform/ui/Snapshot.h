#pragma once

#include <string>

namespace parlivo::ui {

class View;

// The text snapshot: what a person sees on screen, one line per visible view (see
// VisibleViews.h for what counts as visible), indented two spaces per level:
//
//   Kind (x,y,w,h) "text" "text" [state] [state] #identifier
//
// Frames are in window coordinates, rounded to at most two decimals; texts and states are the
// view's describe(); quotes and backslashes inside texts are escaped, and control characters
// anywhere (text::withVisibleControls), so one view is always one line and nothing in it acts
// on the terminal. The same tree gives the same text on every run.

// The tree under `root`, after running its layout and display passes.
std::string snapshotOf(View& root);
// The key window's tree (none without a key window) followed by one block per visible alert,
// bottom to top: a line `AlertView "title" "message" [button] [button]` (the title and the
// message always, empty or not) and the alert's text fields as indented lines under it.
std::string snapshot();
// The alert blocks alone (empty when no alert is up).
std::string alertsSnapshot();

// A text as the snapshot writes it: in double quotes, with quotes, backslashes and control
// characters escaped.
std::string snapshotQuoted(const std::string& text);

// One view in a few words, for messages: its kind, texts, states and identifier, without the
// frame (`Button "OK" [disabled] #login`).
std::string summaryOf(const View& view);

}  // namespace parlivo::ui
