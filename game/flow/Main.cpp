// The program's entry point.

#include "engine/core/Singleton.h"

int main(int, char**)
{
    SingletonDestroyList::Get().DestroyAll();
    return 0;
}
