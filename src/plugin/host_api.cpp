// Binding of the host function table: one typed look-up per slot, so the
// cast from GetProcAddress's generic result lives in one place only.
#include "host_api.h"

HostApi hostApi;

namespace {

// Stores the address of `name` in `slot`; false when the host lacks it.
template <typename Proc>
bool lookUp(HMODULE module, const char* name, Proc& slot)
{
    FARPROC address = GetProcAddress(module, name);
    slot = reinterpret_cast<Proc>(reinterpret_cast<void*>(address));
    return address != nullptr;
}

}  // namespace

int HostApi::bind()
{
    HMODULE host = GetModuleHandleA(nullptr);
    if (!host) return 0;
#define QUORVEX_BIND_SLOT(name, type) \
    if (!lookUp(host, #name, name)) return 0;
    QUORVEX_HOST_FUNCTIONS(QUORVEX_BIND_SLOT)
#undef QUORVEX_BIND_SLOT
    return 1;
}
