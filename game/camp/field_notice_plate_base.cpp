// The field notice plate's maker, installed at start-up.
#include "game/camp/field_notice_plate_base.h"

namespace {

FieldNoticePlateMaker s_noticePlateMaker = nullptr;

}  // namespace

void setFieldNoticePlateMaker(FieldNoticePlateMaker maker) { s_noticePlateMaker = maker; }

FieldNoticePlateBase* makeFieldNoticePlate() { return s_noticePlateMaker != nullptr ? s_noticePlateMaker() : nullptr; }
