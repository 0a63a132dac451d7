/* The smallest host in C that puts the plug-in to work, with ravlo.h alone:
 * it loads ravlo.so (ravlo.dll), hands ZOM_Init a host interface with the
 * three operations the module calls, makes a BigInt and a BigFloat from
 * their classes' templates, computes 30!, 2^100 - 1 and 1/3 through the flat
 * functions, reads them back as text into a String of its own, and unloads
 * the module.
 *
 *   c_host [path of ravlo.so or ravlo.dll]
 *
 * On 32-bit Windows it may be built with any default convention (/Gd, /Gz,
 * /Gr): ravlo.h spells the conventions of every call. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "ravlo.h"

/* Loading a library is the one thing that differs between the systems. */
#if defined(_WIN32)
#include <windows.h>
#define DEFAULT_PLUGIN "ravlo.dll"
static void* openLibrary(const char* path) { return (void*)LoadLibraryA(path); }
static void* findSymbol(void* library, const char* name) {
  return (void*)GetProcAddress((HMODULE)library, name);
}
static void closeLibrary(void* library) { FreeLibrary((HMODULE)library); }
#else
#include <dlfcn.h>
#define DEFAULT_PLUGIN "./ravlo.so"
static void* openLibrary(const char* path) { return dlopen(path, RTLD_NOW | RTLD_LOCAL); }
static void* findSymbol(void* library, const char* name) { return dlsym(library, name); }
static void closeLibrary(void* library) { dlclose(library); }
#endif

/* The host: the module registers its three classes and prints one line. The
 * other positions of the table are never called by the module. */
static ZOM_Host host;
static ZOM_HostTable host_table;
static ZOM_Object* bigint_template;
static ZOM_Object* bigfloat_template;
static uint32_t next_class_id = 64;

static uint32_t RAVLO_MEMBER registerClass(RAVLO_SELF(ZOM_Host* self), ZOM_Object* templ, uint32_t flags) {
  const char* name = templ->table->zomClassName(RAVLO_SELF_ARG(templ));
  uint32_t id = next_class_id++;
  (void)flags;
  templ->classID = id;      /* the host gives each class its ID ... */
  self->isA[id][id] = 1;    /* ... and says it is an instance of itself */
  if (strcmp(name, "BigInt") == 0) bigint_template = templ;
  if (strcmp(name, "BigFloat") == 0) bigfloat_template = templ;
  printf("registered %s as class %u\n", name, (unsigned)id);
  return id;
}

/* Asked for a String, an array or a BigInt; this host makes none. */
static ZOM_Object* RAVLO_MEMBER newByID(RAVLO_SELF(ZOM_Host* self), uint32_t id) {
  (void)self;
  (void)id;
  return NULL;
}

static void RAVLO_MEMBER print(RAVLO_SELF(ZOM_Host* self), const char* text) {
  (void)self;
  fputs(text, stdout);
}

/* The flat functions this host calls, found by name. */
static zom_object_zomNewObject_t newObject;
static zom_object_zomValueOfI_t valueOfI;
static zom_object_zomOperatorI_t operatorI;
static zom_object_zomToString_t toString;

/* A String of the host: its buffer comes from this program's malloc, marked
 * owned. On Windows the module hands it a text through its zomCopy. */
static ZOM_ObjectTable string_table;

/* Gives `s` a new buffer holding `head` and `tail` one after the other. */
static void setText(ZOM_String* s, const char* head, size_t head_length, const char* tail, size_t tail_length) {
  size_t n = head_length + tail_length;
  char* buffer = (char*)malloc(n + 1);
  if (!buffer) return;
  if (head_length) memcpy(buffer, head, head_length);
  if (tail_length) memcpy(buffer + head_length, tail, tail_length);
  buffer[n] = 0;
  if (s->buffer && (s->sizeFlags & ZOM_STRFLAG_OWNED)) free(s->buffer);
  s->buffer = buffer;
  s->sizeFlags = (uint32_t)(n + 1) | ZOM_STRFLAG_OWNED;
  s->length = (uint32_t)(n + 1);
  s->key = ZOM_STRING_NO_KEY;
}

/* The characters of a string's text: up to its zero, within its length and
 * its buffer. */
static size_t textLength(const ZOM_String* s) {
  size_t limit = s->length < (s->sizeFlags & ZOM_STRING_SIZE_MASK) ? s->length : (s->sizeFlags & ZOM_STRING_SIZE_MASK);
  size_t n = 0;
  if (!s->buffer) return 0;
  while (n < limit && s->buffer[n]) ++n;
  return n;
}

static uint32_t RAVLO_MEMBER stringCopy(RAVLO_SELF(ZOM_Object* self), ZOM_Object* other) {
  const ZOM_String* source = (const ZOM_String*)other;
  if (!other || other->classID != ZOM_CLID_STRING) return 0;
  setText((ZOM_String*)self, source->buffer, textLength(source), "", 0);
  return 1;
}

/* Operator add with an int appends its decimal text (BigFloat's exponent). */
static void RAVLO_MEMBER stringOperatorI(RAVLO_SELF(ZOM_Object* self), int32_t code, int32_t n, ZOM_Value* result) {
  ZOM_String* s = (ZOM_String*)self;
  char digits[16];
  (void)result;
  if (code != ZOM_OP_ADD) return;
  snprintf(digits, sizeof digits, "%d", (int)n);
  setText(s, s->buffer, textLength(s), digits, strlen(digits));
}

static void initString(ZOM_String* s) {
  memset(s, 0, sizeof *s);
  s->header.table = &string_table;
  s->header.classID = ZOM_CLID_STRING;
  s->header.validity = ZOM_VALID_TAG;
  s->key = ZOM_STRING_NO_KEY;
}

/* The value of `number` as text, through the flat function. */
static const char* textOf(ZOM_Object* number, ZOM_String* text) {
  if (!toString(number, &text->header) || !text->buffer) return "(no text)";
  return text->buffer;
}

int main(int argc, char** argv) {
  const char* path = argc > 1 ? argv[1] : DEFAULT_PLUGIN;
  ZOM_InitFunction init;
  ZOM_ExitFunction exit_module;
  ZOM_Value made, answer;
  ZOM_Object* x;
  ZOM_String text;
  int32_t k;
  void* library = openLibrary(path);
  if (!library) {
    fprintf(stderr, "c_host: cannot load %s\n", path);
    return 1;
  }
  init = (ZOM_InitFunction)findSymbol(library, "ZOM_Init");
  exit_module = (ZOM_ExitFunction)findSymbol(library, "ZOM_Exit");
  newObject = (zom_object_zomNewObject_t)findSymbol(library, "zom_object_zomNewObject");
  valueOfI = (zom_object_zomValueOfI_t)findSymbol(library, "zom_object_zomValueOfI");
  operatorI = (zom_object_zomOperatorI_t)findSymbol(library, "zom_object_zomOperatorI");
  toString = (zom_object_zomToString_t)findSymbol(library, "zom_object_zomToString");
  if (!init || !exit_module || !newObject || !valueOfI ||
      !operatorI || !toString) {
    fprintf(stderr, "c_host: %s lacks an entry point\n", path);
    return 1;
  }

  host_table.zomRegisterClass = registerClass;
  host_table.zomNewByID = newByID;
  host_table.zomPrint = print;
  host.table = &host_table;
  host.isA[ZOM_CLID_STRING][ZOM_CLID_STRING] = 1;
  string_table.zomCopy = stringCopy;
  string_table.zomOperatorI = stringOperatorI;
  init(&host);
  if (!bigint_template) {
    fprintf(stderr, "c_host: no BigInt registered\n");
    return 1;
  }

  /* A new BigInt, delivered in a record that owns it. */
  memset(&made, 0, sizeof made);
  newObject(bigint_template, &made);
  x = made.value.object;
  if (made.type != ZOM_TYPE_OBJECT || !x) {
    fprintf(stderr, "c_host: no BigInt made\n");
    return 1;
  }
  initString(&text);

  valueOfI(x, 1);
  for (k = 2; k <= 30; ++k) operatorI(x, ZOM_OP_MUL, k, &answer);
  printf("30! = %s\n", textOf(x, &text));

  valueOfI(x, 1);
  operatorI(x, ZOM_OP_SHL, 100, &answer);
  operatorI(x, ZOM_OP_SUB, 1, &answer);
  printf("2^100 - 1 = %s\n", textOf(x, &text));

  /* Objects of the module are destroyed through their position 0, before
   * the module goes. */
  x->table->zomDestroy(RAVLO_SELF_ARG(x), 1);

  /* A BigFloat's text ends in its exponent, which the module appends through
   * the String's zomOperatorI. */
  memset(&made, 0, sizeof made);
  if (bigfloat_template) newObject(bigfloat_template, &made);
  x = made.value.object;
  if (made.type != ZOM_TYPE_OBJECT || !x) {
    fprintf(stderr, "c_host: no BigFloat made\n");
    return 1;
  }
  valueOfI(x, 1);
  operatorI(x, ZOM_OP_DIV, 3, &answer);
  printf("1/3 = %s\n", textOf(x, &text));
  x->table->zomDestroy(RAVLO_SELF_ARG(x), 1);
  if (text.sizeFlags & ZOM_STRFLAG_OWNED) free(text.buffer);
  exit_module();
  closeLibrary(library);
  return 0;
}
