/* The floor of every script run: a program that does nothing, linked as the process scripts are. */
int main(void)
{
    return 0;
}
