#pragma once

namespace parlivo {

// The start-up step that opens the application database "Parlivo.db" in the caches folder and
// creates the tables of its fourteen record classes when they are missing (an existing table
// is left as it is).
class DBInit {
  public:
    static void dbInit();
};

}  // namespace parlivo
