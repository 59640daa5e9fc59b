#include "forms.h"

namespace velto {

void addSpecialForms(FormRegistry& /*registry*/)
{
}

} // namespace velto
