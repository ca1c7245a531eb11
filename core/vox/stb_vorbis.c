// The OGG Vorbis decoder (stb_vorbis from Debian's libstb-dev), compiled once into Vox.dll.
#include <stb/stb_vorbis.h>
