// include/ravlo.h as a C compiler of this target lays it out
// (tests/c_host/ravlo_h_check.c) against the interface headers; on Windows
// also as clang in Microsoft's mode lays it out, as a host's compiler does.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "interface/host_interface.h"
#include "interface/object.h"
#include "interface/value.h"
#include "interface/zom_string.h"
#include "tests/c_host/layout_list.h"

extern "C" const size_t ravlo_c_layout[];
#if defined(RAVLO_MSVC_LAYOUT)
extern "C" const size_t ravlo_msvc_layout[];
#endif

namespace {

struct Figure {
  std::string what;
  size_t value;
};

TEST(CHeaderTest, RecordsAndTablesAreLaidOutAsTheInterface) {
#define RAVLO_SIZE(type) {"sizeof " #type, sizeof(type)},
#define RAVLO_OFFSET(type, field) {"offsetof " #type "." #field, offsetof(type, field)},
#define RAVLO_TABLE(type, positions) {"sizeof " #type, (positions) * sizeof(void*)},
  const std::vector<Figure> interface_figures = {RAVLO_C_LAYOUT(RAVLO_SIZE, RAVLO_OFFSET, RAVLO_TABLE)};
  for (size_t i = 0; i < interface_figures.size(); ++i) {
    SCOPED_TRACE(interface_figures[i].what);
    EXPECT_EQ(ravlo_c_layout[i], interface_figures[i].value);
#if defined(RAVLO_MSVC_LAYOUT)
    EXPECT_EQ(ravlo_msvc_layout[i], interface_figures[i].value) << "in Microsoft's mode";
#endif
  }
}

}  // namespace
