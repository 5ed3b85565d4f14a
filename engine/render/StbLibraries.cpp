// The one place the stb libraries are compiled: TrueType fonts, PNG reading and PNG writing.
// Every other file includes their headers for the declarations only.

// Third-party code, compiled without our warnings.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb_image.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#pragma GCC diagnostic pop

// Files compiled after this one in the same batch must see the declarations only.
#undef STB_TRUETYPE_IMPLEMENTATION
#undef STB_IMAGE_IMPLEMENTATION
#undef STBI_ONLY_PNG
#undef STB_IMAGE_WRITE_IMPLEMENTATION
