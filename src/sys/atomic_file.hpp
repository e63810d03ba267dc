#pragma once

#include <string>
#include <string_view>

namespace sys {

// Replaces the file at path with exactly these bytes, or leaves everything as
// it was, the way careful editors replace a file. A target the user may not
// write, or one that is not a regular file, is refused. A symbolic link is
// followed and its target replaced in the target's own directory. The bytes
// go to a new file there, under a hidden name no longer than the target's, are
// flushed to the disk, get the old file's mode (and its owner and group where
// that is allowed) and are then renamed over it; a new file gets the ordinary
// mode, 0666 less the umask. On any failure the new file is removed again and
// SystemFailure is thrown. The name is used as given: nothing is added or
// interpreted.
void replaceFile(const std::string& path, std::string_view bytes);

}  // namespace sys
