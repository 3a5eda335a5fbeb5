// The attribute names of the game's and the engine's documents (panels,
// models, animations, particles, meshes, fonts, sounds and music, start-up,
// scores and server documents). A binary document keeps only the hash of an
// attribute's name; a dump gives these names back and writes any other hash
// as "hash_XXXXXXXX". Element names are stored as text and need no table.

#pragma once

namespace qhxmlb {

inline constexpr const char* kAttributeNames[] = {
    "_11", "_12", "_13", "_14", "_21", "_22", "_23", "_24", "_31", "_32", "_33", "_34", "_41", "_42", "_43",
    "_44", "a", "add", "addver", "align", "anim", "animation", "animFunc", "animin", "animout", "animtype",
    "aniname", "application", "betta_mark", "birthmark", "blend", "c", "cancel_btn", "caption", "class",
    "click", "clrtype", "color", "copy_number", "createFunc", "cursor", "data", "delay", "delayin",
    "delayout", "delta", "destroyFunc", "duration", "dx", "dy", "dynamic", "enable", "exposure", "extracts",
    "f", "fadeable", "fadein", "fadeout", "fader", "file", "filename", "files", "first", "flag", "flipx",
    "flipy", "font", "force_type", "fps", "friction", "h", "hide", "hold", "id", "id0", "id1", "id2", "index",
    "influence", "influence_type", "intensity", "ipol", "key", "last", "layer", "Length", "length", "limit",
    "load", "local", "loop", "looped", "major", "maxa", "maxlen", "mdl", "mdl_idx", "mina", "minor", "minus",
    "modal", "model", "modes", "moveable", "mtl", "multi", "music", "music_time", "music_volume", "name",
    "num", "num_txt", "nx", "ny", "nz", "offset", "ok", "ok_btn", "online", "panel", "param", "pause",
    "pitch", "pixels", "plus", "portal", "prefix", "press", "rand", "ref", "relative", "rot", "s", "scale",
    "score", "sender_id", "sender_name", "showchilds", "silence", "size", "sizex", "sizey", "skip", "sort",
    "stream", "style", "sx", "sy", "t", "text", "texture", "time", "time_freq", "time_offset", "time_scale",
    "tx", "tx1", "txt_block", "ty", "ty1", "type", "url", "val", "vel_freq", "vel_offset", "vel_scale",
    "velocity_type", "volume", "w", "x", "xmax", "xmin", "y", "ymax", "ymin", "z",
};

} // namespace qhxmlb
