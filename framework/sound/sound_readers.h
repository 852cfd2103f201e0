// The sound file readers: each fills a sound record from its file, 0 on
// success and 9 on any failure. Without streaming the whole data goes into
// the sound pool; with streaming the file (or the Opus reader) stays open in
// the record at the start of the data.
#pragma once

#include <cstdint>

class FSoundData;

// RIFF WAVE with 16-bit PCM ("fmt ", "smpl" loops, "data").
int loadWAV(FSoundData* record, const char* name, bool streaming);
// Ogg Opus by path from the disk, decoded to 16-bit PCM at 48 kHz; a
// streaming file takes its loop from the "loopstart=" and "loopend=" tags.
int loadOPUS(FSoundData* record, const char* name, bool streaming);
// The pool bytes a whole-file load of the Opus file needs, or -1.
std::int64_t measureOPUS(FSoundData* record, const char* name);
// ADP: a 48-byte header, then ADPCM blocks kept as stored.
int loadADP(FSoundData* record, const char* name, bool streaming);
// RIFF files with RFB or RFC data, kept as stored.
int loadRFB(FSoundData* record, const char* name, bool streaming);
int loadRFC(FSoundData* record, const char* name, bool streaming);
