// The class-name header of streams: one string in front of an object's
// record, written by zomSerializeClassName and checked by
// zomCanDeserializeClass.
#include "interface/object.h"
#include "interface/zom_string.h"

void ZOM_Object::zomSerializeClassName(ZOM_Object* stream) {
  if (!stream) return;
  ZOM_String name;
  name.visit(zomClassName());
  stream->zomStreamWriteString(&name, 0, name.length);
}

uint32_t ZOM_Object::zomCanDeserializeClass(ZOM_Object* stream) {
  if (!stream) return 0;
  ZOM_String name;
  stream->zomStreamReadString(&name, 64);
  const char* class_name = zomClassName();
  const char* meta_name = zomMetaClassName();
  uint32_t answer = 0;
  if (class_name && name.compare(class_name))
    answer = 1;
  else if (meta_name && name.compare(meta_name))
    answer = 1;
  // Step back over the name just read, so the caller can read it again.
  if (!answer) stream->zomStreamSeek(-static_cast<int32_t>(name.length), 1);
  return answer;
}
