/*
 * Fills the one process-wide table of GL function pointers, by direct linking on the web and by
 * name lookup elsewhere.
 */
#include "platform/backend/gl/gl_api.hpp"

namespace eng {

GlApi& glApi() {
    static GlApi api;
    return api;
}

bool GlApi::load([[maybe_unused]] Loader loader, const char** missing) {
#ifdef __EMSCRIPTEN__
#define RUVU_GL_LOAD(type, name) name = &::gl##name;
    RUVU_GL_FUNCTIONS(RUVU_GL_LOAD)
#undef RUVU_GL_LOAD
    (void)missing;
    return true;
#else
    if (loader == nullptr)
        return false;
// The row for Viewport looks up "glViewport". The first null result ends the load: rows before it
// stay filled, later ones keep their old value, and the name reported is a string literal, so it
// stays valid.
#define RUVU_GL_LOAD(type, name)                                                                   \
    name = reinterpret_cast<type>(loader("gl" #name));                                             \
    if (name == nullptr) {                                                                         \
        if (missing != nullptr)                                                                    \
            *missing = "gl" #name;                                                                 \
        return false;                                                                              \
    }
    RUVU_GL_FUNCTIONS(RUVU_GL_LOAD)
#undef RUVU_GL_LOAD
    return true;
#endif
}

} // namespace eng
