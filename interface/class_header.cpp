// The class-name header of streams: one string in front of an object's
// record, written by zomSerializeClassName and checked by
// zomCanDeserializeClass. The string's byte form is the stream's.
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
  uint32_t answer = class_name && name.compare(class_name) ? 1 : 0;
  if (!answer) {
    const char* meta_name = zomMetaClassName();
    answer = meta_name && name.compare(meta_name) ? 1 : 0;
  }
  // Step back over the name just read, so the caller can read it again.
  // (0 - length, not -length: a length of 2^31 has no negative int.)
  if (!answer) stream->zomStreamSeek(static_cast<int32_t>(0u - name.length), 1);
  return answer;
}
