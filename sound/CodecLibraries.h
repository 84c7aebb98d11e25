#pragma once

#include <mpg123.h>
#include <sndfile.h>

// libsndfile and libmpg123 are loaded when the first sound is decoded, not when the program
// starts: with the codecs they bring (FLAC, Vorbis, Opus, LAME) they are eight libraries that the
// first frame does not need. Each function pointer has the type of its declaration.
struct SndfileApi {
    decltype(&::sf_open_virtual) openVirtual = nullptr;
    decltype(&::sf_close) close = nullptr;
    decltype(&::sf_readf_short) readfShort = nullptr;
    decltype(&::sf_readf_float) readfFloat = nullptr;
    decltype(&::sf_seek) seek = nullptr;
};

struct Mpg123Api {
    decltype(&::mpg123_init) init = nullptr;
    decltype(&::mpg123_new) create = nullptr;
    decltype(&::mpg123_delete) destroy = nullptr;
    decltype(&::mpg123_param) param = nullptr;
    decltype(&::mpg123_replace_reader_handle) replaceReaderHandle = nullptr;
    decltype(&::mpg123_open_handle) openHandle = nullptr;
    decltype(&::mpg123_getstate) getState = nullptr;
    decltype(&::mpg123_getformat) getFormat = nullptr;
    decltype(&::mpg123_close) close = nullptr;
    decltype(&::mpg123_read) read = nullptr;
    decltype(&::mpg123_seek) seek = nullptr;
    decltype(&::mpg123_length) length = nullptr;
    decltype(&::mpg123_scan) scan = nullptr;
    decltype(&::mpg123_format_none) formatNone = nullptr;
    decltype(&::mpg123_rates) rates = nullptr;
    decltype(&::mpg123_format) format = nullptr;
};

// Loaded on first call, once for the run; null (with a warning) when the library or one of its
// functions is missing. mpg123_init has been called when Mpg123() returns.
const SndfileApi *Sndfile();
const Mpg123Api *Mpg123();
