#pragma once
// The windows that the login and the main window open through registered
// openers: the customer selection of the sales representative desk and the
// reports window. Called once at start-up, before the main window is made.

void PencereAcicilariniKaydet();
