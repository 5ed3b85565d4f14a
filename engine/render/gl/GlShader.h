#pragma once
// Building shader programs, for every drawer of the GL backend.
#include <string>

#include <epoxy/gl.h>

namespace orc {

/// Compiles and links a program from vertex and fragment bodies (the version line is added).
/// 0 on failure, with the driver's message in `error`.
GLuint buildShaderProgram(const char* vertex, const char* fragment, std::string& error);

} // namespace orc
