// The stb functions the toolkit calls, compiled into the Windows programs: Debian ships
// stb's implementations as a library for this host only, so the Windows build instantiates
// them from the same headers here.
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_image.h>
#include <stb_image_write.h>
#include <stb_truetype.h>
