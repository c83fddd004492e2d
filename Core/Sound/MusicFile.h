#pragma once

#include "Platform/Audio/Types.h"

// The file callbacks of a music stream over an engine stream (base::Stream, the user pointer). They run on
// the mixer's thread and touch nothing but that stream; close does nothing, since the sound system deletes
// the stream itself once the music stream is freed.
const audio::FileProcs& MusicFileProcs();
