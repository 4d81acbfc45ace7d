"""The browser engines the page is tested in, and how a suite of cases runs
once in each: the same cases, with the engine as their parameter.

    class MyCases(engines.EngineCase):
        def test_something(self): ... self.b (the engine), self.server ...

    if __name__ == '__main__':
        sys.exit(engines.main([MyCases]))

Run the file with engine names to run only those (`... page_test.py webkit`).
A case an engine cannot do is reported as such (a skip with the reason),
both where it happens and in the summary at the end, never as a pass.
"""
import sys
import unittest

import firefox
import page
import webkit

ENGINES = {'chromium': page.Browser, 'firefox': firefox.Firefox, 'webkit': webkit.WebKit}

# What each engine's results mean beyond pass and fail.
NOTES = {
    'chromium': 'headless, SwiftShader\'s software WebGL 2',
    'firefox': 'Firefox ESR in a window on the X server, Mesa\'s software WebGL 2, over WebDriver BiDi',
    'webkit': 'WebKitGTK\'s MiniBrowser in a window on the X server, Mesa\'s software WebGL 2; '
              'console errors are what the page itself sees (console.error, uncaught errors, '
              'failed loads): its WebDriver keeps no console log',
}


# Engines whose pages get the tests' scripts from the server (webkit.py): a
# service worker would answer the page from its cache, without them.
SCRIPTS_FROM_SERVER = {'webkit'}


class EngineCase(unittest.TestCase):
    """Cases run against the page in one engine (engine, set per subclass):
    one static server and one browser for all the cases of a class."""
    engine = None

    @classmethod
    def setUpClass(cls):
        cls.server = page.StaticServer(page.build_web_dir(),
                                       worker=cls.engine not in SCRIPTS_FROM_SERVER)
        try:
            cls.browser = ENGINES[cls.engine]()
        except Exception:
            cls.server.stop()
            raise

    @classmethod
    def tearDownClass(cls):
        try:
            cls.browser.quit()
        finally:
            cls.server.stop()

    def setUp(self):
        self.b = self.browser


def per_engine(cases, names):
    """One TestCase class per engine, each running every case of cases."""
    return [type('%s_%s' % (cases.__name__, name), (cases,),
                 {'engine': name, '__module__': cases.__module__}) for name in names]


def chosen(arguments):
    names = arguments or list(ENGINES)
    unknown = [n for n in names if n not in ENGINES]
    if unknown:
        raise SystemExit('unknown browser engine %s; the engines are %s' %
                         (', '.join(unknown), ', '.join(ENGINES)))
    return names


def case_name(test):
    """A case (or sub-case) by its method's name and parameters alone."""
    case = getattr(test, 'test_case', test)
    prefix = '%s.%s.' % (type(case).__module__, type(case).__qualname__)
    name = test.id()
    return name[len(prefix):] if name.startswith(prefix) else name


def main(case_classes, arguments=None):
    """Runs every class's cases in each chosen engine, prints what each
    engine passed, failed and could not do; 0 when nothing failed."""
    names = chosen(sys.argv[1:] if arguments is None else arguments)
    lines, failed_any = [], False
    for name in names:
        suite = unittest.TestSuite()
        for cases in case_classes:
            for engine_cases in per_engine(cases, [name]):
                suite.addTests(unittest.defaultTestLoader.loadTestsFromTestCase(engine_cases))
        print('== %s (%s)' % (name, NOTES[name]), flush=True)
        result = unittest.TextTestRunner(verbosity=2).run(suite)
        failed = len(result.failures) + len(result.errors)
        failed_any = failed_any or failed > 0 or result.testsRun == 0
        lines.append('browser %s: %d cases, %d failed, %d it cannot do' %
                     (name, result.testsRun, failed, len(result.skipped)))
        lines += ['  cannot: %s: %s' % (case_name(test), reason) for test, reason in result.skipped]
    print('\n'.join(lines))
    return 1 if failed_any else 0
