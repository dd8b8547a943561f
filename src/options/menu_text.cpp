#include "options/menu_text.h"

namespace vel {

void FillMenuText(MenuText& t) {
  t.groups[0] = {"Files Menu", "Set Options", "Data Defaults", "Print Menu", "Un-Install TSR"};
  t.groups[1] = {"Open An Existing File", "Create A New File"};
  t.groups[2] = {"Display in B&W:", "Sounds On/Off", "Format: U.S./European", "Confirm Deletions:"};
  t.groups[3] = {"City Name:", "State:", "Zip:", "Area Code:"};
  // The spelling is the program's own and is printed as it stands.
  t.groups[4] = {"Standard Report (8x10)", "1-Up Lables   (#4013)", "2-Up Lables   (#5161)",
                 "Rolodex Cards (#4168)", "Postcards     (#4167)"};
}

}  // namespace vel
