// Loads the plug-in as a host does, makes one object of each number class
// through its template's factory, reports what the table says of each, and
// unloads it again.
#include <cstdio>

#include "host/host.h"
#include "host/plugin_loader.h"
#include "interface/object.h"

int main(int argc, char** argv) {
  const char* path = argc > 1 ? argv[1] : defaultPluginPath();
  Host host;
  host.echo = true;
  PluginLoader plugin;
  if (!plugin.open(path)) {
    std::fprintf(stderr, "ravlo-host: %s\n", plugin.error().c_str());
    return 1;
  }
  plugin.init(&host);
  for (uint32_t i = 0; i < host.registration_count; ++i) {
    ZOM_Object* object = host.registrations[i].templ->zomNewObject();
    if (!object) continue;
    std::printf("%-8s class %u, priority 0x%04x, %u methods\n", object->zomClassName(), object->classID,
                object->zomOperatorPriority(), object->zomMethodGetNum());
    object->zomDestroy(1);
  }
  plugin.close();
  return 0;
}
