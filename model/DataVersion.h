// Data versions of the project files. Every file begins with its writer's version; a reader
// registers the fields of that version, reads them, and fills what an older file lacks. Each
// version at which a stored layout changed has a name here, with what it changed.
#pragma once

const int DATA_VERSION = 616;              // written by both programs
const char* const DATA_VERSION_TEXT = "616";
