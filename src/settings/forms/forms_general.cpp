#include "forms.h"

namespace velto {

void addGeneralForms(FormRegistry& /*registry*/)
{
}

} // namespace velto
