#pragma once

// The GLES 3.0 header on both contexts, so that a call or enum outside ES 3.0 does not build: the same
// renderer serves the phone's ES context and the desktop's 3.3 core one, whose functions bear the same names.
// The desktop links the GL library, which exports every one of them and dispatches to the current context,
// ES or core.
#include <GLES3/gl3.h>
