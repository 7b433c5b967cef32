#pragma once

#include "classes/ClassTabRootController.h"

namespace parlivo {

// A teacher's view of the open class's learning records: the root of the class tab bar's
// records tab for teachers. Its "nav_back" button closes the class tab bar.
class StudyRecordsOfTeacherController : public ClassTabRootController {};

}  // namespace parlivo
