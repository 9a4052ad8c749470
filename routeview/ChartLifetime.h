// The library's one path window: made at load (or first call), gone at unload or when the application ends.
#pragma once

class TfmChart;

extern TfmChart* fmChart;

// The window an export acts on, made now if need be. Null, with one note on stderr, when no window can exist:
// no Qt application yet or any more, or a call from a thread other than the application's.
TfmChart* ChartForCall(const char* exportName);
